#pragma once

// One gear of a gears scene: its axle, its place in the tray, its picture, turning direction and
// spin speed (logical pixels, the wide shift already applied).
struct GearEntry {
  int sX = 0, sY = 0;    // the axle
  int sX1 = 0, sY1 = 0;  // the start place in the tray
  int typ = 1;           // picture variant 1..11
  int smer = 1;          // +1 clockwise, -1 anticlockwise
  double rychlost = 1;   // factor of the endless spin
};
