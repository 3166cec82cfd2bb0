// The extras section of the settings file.
#include "front_end/extras.h"

#include <cctype>
#include <string_view>

#include "front_end/settings.h"
#include "runtime/files.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Turns the hand-written captions switch into a global that holds exactly ON or OFF, answers from
// that global whether captions show, and carries the other sections over when the options are
// saved. Case is ignored only on reading, through same_word, so the later test can compare with
// OFF as it stands.
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

void apply_extras(World& w, const Ini& ini, const std::string& file) {
  std::string captions = "ON";
  if (const auto v = ini.get(kExtrasSection, "captions")) {
    // Written by hand: "off" means what "OFF" does.
    if (same_word(*v, "ON") || same_word(*v, "OFF")) {
      captions = same_word(*v, "ON") ? "ON" : "OFF";
    } else if (!file.empty() && w.host().warn) {
      w.host().warn("settings " + escape_for_terminal(file) +
                    ": [extras] captions is neither ON nor OFF; showing the captions");
    }
  }
  w.set_global("captions", captions);
}

bool captions_on(const World& w) { return w.global_text("captions", "ON") != "OFF"; }

void keep_other_sections(const Ini& old, Ini& out) {
  for (const std::string& section : old.section_names()) {
    // Copying the options screen's own section as well would put its old values into the output of
    // the save.
    if (section == kSettingsSection) continue;
    for (auto& [key, value] : old.keys(section)) out.set(section, key, value);
  }
}

}  // namespace mv
