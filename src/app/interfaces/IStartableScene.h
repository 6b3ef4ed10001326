#pragma once

// A scene that waits to be started after a transition.
class IStartableScene {
 public:
  virtual ~IStartableScene() = default;
  virtual void startScene() = 0;
};
