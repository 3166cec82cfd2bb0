// Finding the game's data folder and reading its art.
#include "assets/data_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "assets/embedded.h"
#include "marovant_version.h"
#include "runtime/files.h"

namespace mv::assets {
namespace {

// The largest sprite file read from disk; the biggest built one is far smaller.
constexpr std::size_t kMostSvgBytes = 4u << 20;

// The data folder's copies, by sprite name; empty while none was read.
std::map<std::string, std::string, std::less<>>& disk_copies() {
  // Shared by use_data_dir, forget_data_dir and sprite_svg. std::less<> in the map's type lets
  // sprite_svg search by string_view without building a std::string.
  static std::map<std::string, std::string, std::less<>> copies;
  return copies;
}

bool is_dir(const std::string& path) {
  std::error_code ec;
  // The error_code overload answers false on a filesystem error instead of throwing, so the search
  // moves on to the next candidate.
  return std::filesystem::is_directory(path, ec);
}

// Coordinates must match exactly and in order: the same polygon listed from another starting point
// counts as different.
bool same_points(const SpriteOutline& a, const SpriteOutline& b) {
  if (a.frames.size() != b.frames.size()) return false;
  for (size_t f = 0; f < a.frames.size(); ++f) {
    if (a.frames[f].size() != b.frames[f].size()) return false;
    for (size_t i = 0; i < a.frames[f].size(); ++i)
      if (a.frames[f][i].x != b.frames[f][i].x || a.frames[f][i].y != b.frames[f][i].y) return false;
  }
  return true;
}

// Why a disk copy cannot stand in for the built sprite; empty when it can.
std::string differs(std::string_view built, std::string_view disk) {
  const auto a = read_sprite_info(built);
  const auto b = read_sprite_info(disk);
  // The disk copy is judged first, so an unreadable one is refused whatever the built one holds;
  // without a readable built sprite there is nothing to compare and the disk copy passes.
  if (!b) return "not a sprite SVG the game can read";
  if (!a) return {};
  if (a->width != b->width || a->height != b->height) return "its size differs from the game's";
  if (a->frames != b->frames) return "its frame count differs from the game's";
  if (a->origin_x != b->origin_x || a->origin_y != b->origin_y) return "its origin differs from the game's";
  // Both texts passed read_sprite_info, which checks data-shape, so an empty outline here means
  // the attribute is absent, not malformed.
  if (!same_points(read_sprite_outline(built), read_sprite_outline(disk)))
    return "its contact shape differs from the game's";
  return {};
}

}  // namespace

std::vector<DataDirCandidate> data_dir_candidates(const DataDirPlaces& p) {
  std::vector<DataDirCandidate> out;
  // Trailing slashes go before the comparison, so /opt/game/ and /opt/game make one entry; the
  // first add of a folder keeps its place and its label.
  auto add = [&out](std::string dir, const char* how) {
    if (dir.empty()) return;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    for (const auto& c : out)
      if (c.dir == dir) return;
    out.push_back({std::move(dir), how});
  };
  if (!p.override_dir.empty()) {
    add(p.override_dir, "--datadir");
    return out;
  }
  if (!p.exe_dir.empty()) {
    // A folder unpacked whole (the binary beside its assets, as the build tree is),
    // and an install moved to another prefix (bin/ beside share/).
    add(p.exe_dir + "/assets", "next to the binary");
    add(p.exe_dir + "/../share/marovant", "next to the binary");
  }
  add(p.prefix_dir, "install prefix");
  // Unset or empty, the XDG default; relative entries are not to be used.
  const std::string xdg =
      p.xdg_data_dirs && *p.xdg_data_dirs ? p.xdg_data_dirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  // For "/a:/b" (size 5) the entries end at 2 and 5, and start goes 0, 3, 6, which ends the loop.
  // A trailing colon yields one more, empty entry, which is dropped.
  while (start <= xdg.size()) {
    size_t end = xdg.find(':', start);
    if (end == std::string::npos) end = xdg.size();
    std::string entry = xdg.substr(start, end - start);
    while (entry.size() > 1 && entry.back() == '/') entry.pop_back();
    if (!entry.empty() && entry.front() == '/') add(entry + "/marovant", "XDG_DATA_DIRS");
    start = end + 1;
  }
  return out;
}

DataDirCandidate find_data_dir(const DataDirPlaces& p) {
  for (const auto& c : data_dir_candidates(p))
    if (is_dir(c.dir + "/sprites")) return c;
  return {};
}

std::string executable_dir() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating null and cuts a long path silently, so a result that fills all
  // 4095 bytes is treated as unknown.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf - 1) return {};
  const std::string exe(buf, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  // /opt/game/marovant gives /opt/game; a binary directly in the root gives "/", since an empty
  // string would mean unknown.
  return slash == std::string::npos || slash == 0 ? std::string("/") : exe.substr(0, slash);
}

DataDirPlaces this_run_places(const std::string& override_dir) {
  return {override_dir, executable_dir(), MAROVANT_INSTALL_DATADIR, std::getenv("XDG_DATA_DIRS")};
}

DiskArt use_data_dir(const std::string& dir) {
  DiskArt art;
  auto& copies = disk_copies();
  // Starting empty lets a second call replace the first. It also destroys the strings behind views
  // sprite_svg gave out, so none of those may be kept across this call or forget_data_dir.
  copies.clear();
  for (const EmbeddedFile& f : sprite_files()) {
    const std::string path = dir + "/sprites/" + f.name + ".svg";
    std::string text, error;
    const ReadResult r = read_regular_file(path, kMostSvgBytes, text, error);
    if (r == ReadResult::Missing) continue;
    std::string why = r == ReadResult::Failed ? error : differs(std::string_view(f.data, f.size), text);
    if (!why.empty()) {
      art.warnings.push_back("art " + escape_for_terminal(path) + ": " + why + "; drawn as built");
      continue;
    }
    // Moved only now, because differs had to read the text first.
    copies.emplace(f.name, std::move(text));
    ++art.read;
  }
  return art;
}

void forget_data_dir() { disk_copies().clear(); }

std::string_view sprite_svg(std::string_view name) {
  const auto& copies = disk_copies();
  if (!copies.empty())
    if (auto it = copies.find(name); it != copies.end()) return it->second;
  const EmbeddedFile* f = find_sprite_file(name);
  return f ? std::string_view(f->data, f->size) : std::string_view();
}

}  // namespace mv::assets
