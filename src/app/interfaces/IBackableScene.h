#pragma once

// A scene that reacts to the device's back key.
class IBackableScene {
 public:
  virtual ~IBackableScene() = default;
  virtual void keyBackClick() = 0;
};
