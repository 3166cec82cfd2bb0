// SPDX-License-Identifier: GPL-3.0-or-later
// The recall script, played through the game binary: every sortie sent comes home.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Runs the game through popen's shell, which splits args into words, and gathers standard output
// until fread gives nothing more. Standard error and the exit status are dropped, so the caller
// judges a run by its text alone.
std::string report_of(const std::string& args) {
  const std::string cmd = std::string(MAROVANT_BINARY) + " " + args + " 2>/dev/null";
  std::string out;
  std::FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

TEST(SortieScript, ARecallBringsOneSortieOfEachMissionHome) {
  const std::string settings = ::testing::TempDir() + "/" + std::to_string(getpid()) + "_recall.ini";
  // The unnamed stream dies at the end of this statement, which writes out and closes the file
  // before the game opens it.
  std::ofstream(settings) << "[save1]\n";
  const std::string r = report_of("--headless --seed 1 --room rMapSmall --input " MAROVANT_SOURCE_DIR
                                  "/docs/scripts/sortie_recall.txt --frames 1440 --report --dump oCarrier "
                                  "--settings " +
                                  settings);
  std::remove(settings.c_str());
  EXPECT_NE(r.find("\"oF4F\": 4,"), std::string::npos) << r.substr(0, 2000);
  EXPECT_NE(r.find("\"oSortieReturned\": 4"), std::string::npos);
  // Here the name must be absent: npos is the passing result, the reverse of the checks around it.
  EXPECT_EQ(r.find("\"oPlaneDest\""), std::string::npos) << "none shot down";
  EXPECT_NE(r.find("\"planes\": 80,"), std::string::npos) << "all back aboard";
}

}  // namespace
