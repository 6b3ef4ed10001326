#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Clip.h"

namespace plat {

// The library of layout symbols read from XML files (format: docs/layouts.md). Symbols are
// instantiated by name as clips. Pictures are read from the picture folder (by default "pic"
// beside the layouts folder) on first use and shared by every instance.
class Layouts {
 public:
  // Reads every *.xml file of dir in name order; false when the folder or any file failed
  // (the other files still load). A failing file adds no symbols and logs file, line and fault.
  static bool loadFolder(const std::string& dir);
  static bool loadFile(const std::string& path);
  // Reads symbols from text; `name` stands for the file in errors.
  static bool loadString(const std::string& xml, const std::string& name = "<string>");
  // Logs every nested symbol that names no loaded symbol; false when there is one. loadFolder
  // runs it after reading the folder.
  static bool checkReferences();
  static void setPictureFolder(const std::string& dir);
  static const std::string& pictureFolder();

  static bool has(const std::string& symbol);
  static std::vector<std::string> symbols();  // sorted
  // A new clip of the symbol; nullptr (logged) when unknown.
  static std::shared_ptr<DisplayObject> create(const std::string& symbol);
  // Frees the drawn pictures of the SVG documents that no object shows any more (a scene that has
  // left), but for those made ready since the last call (Clip::prepareFrame); they are drawn again
  // when a symbol shows them. The renderer calls it now and then.
  static void releaseUnshownRasters();
  static std::shared_ptr<Clip> createClip(const std::string& symbol);
  static std::shared_ptr<const SymbolDef> definition(const std::string& symbol);
  // Forgets every symbol and cached picture (the picture folder is kept).
  static void clear();
};

}  // namespace plat
