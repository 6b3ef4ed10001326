#pragma once
#include <string>

namespace plat {

// What Input needs of an object that takes typed text (the editable text field). The object itself
// filters what it accepts (allowed characters, maximum length).
class TextInput {
 public:
  virtual ~TextInput() = default;
  virtual bool acceptsTextInput() const = 0;  // editable now
  virtual void insertText(const std::string& utf8) = 0;
  virtual void deleteBackward() = 0;
};

}  // namespace plat
