#pragma once
#include <string>

typedef struct _PangoContext PangoContext;

namespace plat {

// The app's fonts by its own names ("ArialBold", "Junegull" ...). A font folder holds the font
// files and a table "fonts.tsv" (columns: name, file, family, weight; a header line first).
class Fonts {
 public:
  // Registers the folder's font files with fontconfig for this process and reads the table.
  static bool loadFolder(const std::string& dir);
  static bool has(const std::string& appName);
  // The family of an app font; an unknown name gives the default family (logged once a name).
  static std::string family(const std::string& appName);
  static bool bold(const std::string& appName);  // the table's weight is bold
  static const char* defaultFamily() { return "DejaVu Sans"; }
  static void clear();  // forgets the table (registered files stay)
  // The one context that lays out text: 72 dots an inch (a point is a pixel), no hinting, so
  // measures do not depend on where the text is drawn.
  static PangoContext* context();
};

}  // namespace plat
