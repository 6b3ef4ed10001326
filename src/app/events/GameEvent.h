/*
 * Pairs a message name with an optional payload, so that senders and listeners need to agree only
 * on a string and on the type held in the std::any. A sender builds the event and dispatches it,
 * as Lumeko does on the stage for the back key.
 */
#pragma once
#include <any>
#include <string>

#include "platform/core/Event.h"

// The app's request and notice event: a type and one payload `val`. It always bubbles.
class GameEvent : public plat::Event {
 public:
  // Without a payload `val` is an empty std::any, on which a by-value any_cast throws.
  explicit GameEvent(std::string type, std::any val = {})
      : plat::Event(std::move(type), true, std::move(val)) {}

  // These names are char pointers: compare them as std::string, since == between two pointers
  // compares addresses.
  static constexpr const char* LOAD_SCENE = "loadScene";
  // Lumeko sends this without a payload, and only while MyContainer::predchoziScena holds a
  // non-empty value.
  static constexpr const char* PREV_SCENE = "prevScene";
  static constexpr const char* DEFAULT_END = "defaultEnd";
  static constexpr const char* PARENTAL_START = "parentalStart";
  static constexpr const char* PARENTAL_END = "parentalEnd";
  static constexpr const char* PROMO = "promo";
  static constexpr const char* SECTOR_SELECTED = "sectorSelected";
  static constexpr const char* AVATAR_CHOSEN = "avatarChosen";
  static constexpr const char* AVATAR_DELETE = "avatarDelete";
  static constexpr const char* LOW_WORDS = "lowWords";
  static constexpr const char* CARD_CLICKED = "cardClicked";
  static constexpr const char* KARTA_POSUN = "kartaPosun";
  static constexpr const char* KARTA_VRAT = "kartaVrat";
  static constexpr const char* MACHINE_WAKE = "machineWake";
  static constexpr const char* POINTS_FINISH = "pointsFinish";
  static constexpr const char* OBJECT_DRAGGED = "objectDragged";
  static constexpr const char* OBJECT_MOVED = "objectMoved";
  static constexpr const char* OBJECT_DROPPED = "objectDropped";
  static constexpr const char* ITEM_LOADED = "itemLoaded";
  static constexpr const char* ANIM_COMPLETE = "animComplete";
  static constexpr const char* CHANGE_SCENE = "changeScene";
  static constexpr const char* CHANGER_CLOSED = "changerClosed";
  static constexpr const char* SCENE_LOADED = "sceneLoaded";
  static constexpr const char* CHANGER_OPENED = "changerOpened";
  static constexpr const char* SCENE_READY = "sceneReady";
};
