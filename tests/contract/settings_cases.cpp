// What the settings store promises on every backend through its interface:
// a key written reads back, names match without regard to case, a write
// replaces, and what is missing reads empty. How the file looks byte by byte
// is the settings file's own test (tests/ini, and against the system's
// profile API under Wine).
#include <optional>
#include <string>
#include <vector>

#include "tests/contract/contract.h"

namespace brizel::contract {
namespace {

using platform::SettingWrite;

// A settings file of the case's own, not there yet.
std::string FileOfItsOwn(ContractBackend& b, const std::string& name) {
  // The scratch folder comes without a trailing separator, so one is added. Each case passes a
  // different name, which keeps it from finding keys that another case wrote.
  return b.ScratchFolder() + b.Under().PathSeparator() + name + ".ini";
}

void AMissingFileReadsEmpty(ContractBackend& b) {
  const std::string path = FileOfItsOwn(b, "missing");
  // Nothing creates the file first. The read reports no error, so a caller sees the same empty
  // string as for a missing key.
  EXPECT_EQ(b.Under().ReadSetting("Brizel", "Speed", path), "");
}

void WrittenKeysReadBack(ContractBackend& b) {
  platform::SettingsStore& store = b.Under();
  const std::string path = FileOfItsOwn(b, "written");
  // One batch may span sections, and all of it goes to the one file.
  ASSERT_TRUE(store.WriteSettings({{"Brizel", "Speed", "3"},
                                   {"Brizel", "Swing", "1"},
                                   {"Remote", "Left", "-2505"}},
                                  path));
  EXPECT_EQ(store.ReadSetting("Brizel", "Speed", path), "3");
  EXPECT_EQ(store.ReadSetting("Brizel", "Swing", path), "1");
  EXPECT_EQ(store.ReadSetting("Remote", "Left", path), "-2505");
  // Speed was written under Brizel only, so a lookup that ignored the section would give "3" here.
  EXPECT_EQ(store.ReadSetting("Remote", "Speed", path), "") << "a key of another section";
  EXPECT_EQ(store.ReadSetting("Brizel", "Top", path), "") << "a missing key";
  EXPECT_EQ(store.ReadSetting("Stand", "Speed", path), "") << "a missing section";
}

void NamesMatchWithoutRegardToCase(ContractBackend& b) {
  platform::SettingsStore& store = b.Under();
  const std::string path = FileOfItsOwn(b, "cases");
  ASSERT_TRUE(store.WriteSettings({{"Brizel", "Speed", "2"}}, path));
  EXPECT_EQ(store.ReadSetting("BRIZEL", "speed", path), "2");
  // The write must find the existing key despite the different case. If it added a second entry
  // instead, a reader taking the first match would still give "2".
  ASSERT_TRUE(store.WriteSettings({{"brizel", "SPEED", "4"}}, path));
  EXPECT_EQ(store.ReadSetting("Brizel", "Speed", path), "4") << "the same key, written again";
}

void AWriteReplacesTheValueAndKeepsTheRest(ContractBackend& b) {
  platform::SettingsStore& store = b.Under();
  const std::string path = FileOfItsOwn(b, "replaced");
  ASSERT_TRUE(store.WriteSettings({{"Brizel", "Speed", "3"}, {"Brizel", "Left", "7455"}}, path));
  // This batch changes one key and brings a new section, but does not mention Left, which must
  // keep its 7455 from the first batch.
  ASSERT_TRUE(store.WriteSettings({{"Brizel", "Speed", "0"}, {"Remote", "Top", "15"}}, path));
  EXPECT_EQ(store.ReadSetting("Brizel", "Speed", path), "0");
  EXPECT_EQ(store.ReadSetting("Brizel", "Left", path), "7455");
  EXPECT_EQ(store.ReadSetting("Remote", "Top", path), "15");
  // The same key twice in one batch: the later entry wins, so "5" stays and not "1".
  ASSERT_TRUE(store.WriteSettings({{"Brizel", "Speed", "1"}, {"Brizel", "Speed", "5"}}, path));
  EXPECT_EQ(store.ReadSetting("Brizel", "Speed", path), "5") << "writes are made in order";
  // An emptied key reads just as a missing one does, and its neighbour Left is untouched.
  ASSERT_TRUE(store.WriteSettings({{"Brizel", "Speed", ""}}, path));
  EXPECT_EQ(store.ReadSetting("Brizel", "Speed", path), "") << "an empty value";
  EXPECT_EQ(store.ReadSetting("Brizel", "Left", path), "7455");
}

// A read gives at most kMaxSettingLength characters of a longer value.
void ALongValueReadsToTheLimit(ContractBackend& b) {
  platform::SettingsStore& store = b.Under();
  const std::string path = FileOfItsOwn(b, "long");
  std::string value;
  // The letters run from a to z and start over, so dropped or shifted characters show up, which a
  // run of one letter would hide. The value ends up exactly 90 characters over the limit.
  for (std::size_t i = 0; value.size() < platform::kMaxSettingLength + 90; ++i) {
    value += static_cast<char>('a' + i % 26);
  }
  ASSERT_TRUE(store.WriteSettings({{"Brizel", "Colour", value}}, path));
  EXPECT_EQ(store.ReadSetting("Brizel", "Colour", path),
            value.substr(0, platform::kMaxSettingLength));
  // The boundary itself: a value of exactly kMaxSettingLength characters must not lose its last
  // one, as it would if the limit also had to hold a terminator.
  const std::string longest = value.substr(0, platform::kMaxSettingLength);
  ASSERT_TRUE(store.WriteSettings({{"Brizel", "Colour", longest}}, path));
  EXPECT_EQ(store.ReadSetting("Brizel", "Colour", path), longest) << "the longest value whole";
}

// The file beside the program while it can be replaced; the per-user file
// where it cannot, read from beside until the per-user file exists; the
// file beside again once it can be replaced, the per-user file there or not.
// The per-user folder is made only by a save that goes there.
void TheFileBesideWhileItCanBeReplacedElseThePerUserFile(ContractBackend& b) {
  platform::SettingsStore& store = b.Under();
  const char separator = b.Under().PathSeparator();
  // The program's folder, as a copy unpacked there has it.
  const std::string path = b.ScratchFolder() + separator + "brizel.ini";
  struct Restore {
    ContractBackend& b;
    std::string path;
    ~Restore() {
      b.SetReplaceable(path, true);
      b.RestorePerUserFolder();
    }
  } restore{b, path};
  const std::string per_user_folder = b.UsePerUserFolder();
  const std::string per_user = per_user_folder + separator + "brizel.ini";
  ASSERT_TRUE(store.WriteSettings({{"FAN", "SPEED", "1"}}, path));
  EXPECT_EQ(b.FileOnDisk(path), "[FAN]\r\nSPEED=1\r\n");
  EXPECT_FALSE(b.FolderOnDisk(per_user_folder)) << "made, though the file beside was saved";

  b.SetReplaceable(path, false);
  EXPECT_EQ(store.ReadSetting("FAN", "SPEED", path), "1") << "read from beside until the per-user file exists";
  ASSERT_TRUE(store.WriteSettings({{"FAN", "POWER", "4"}}, path));
  EXPECT_EQ(b.FileOnDisk(path), "[FAN]\r\nSPEED=1\r\n") << "the file beside was changed";
  EXPECT_EQ(b.FileOnDisk(per_user), "[FAN]\r\nSPEED=1\r\nPOWER=4\r\n") << "carried over";
  ASSERT_TRUE(store.WriteSettings({{"FAN", "SPEED", "2"}}, path));
  EXPECT_EQ(store.ReadSetting("FAN", "SPEED", path), "2") << "the per-user file counts once it exists";

  b.SetReplaceable(path, true);
  EXPECT_EQ(store.ReadSetting("FAN", "SPEED", path), "1") << "a copy that can write keeps to its own file";
  ASSERT_TRUE(store.WriteSettings({{"FAN", "SPEED", "3"}}, path));
  EXPECT_EQ(b.FileOnDisk(path), "[FAN]\r\nSPEED=3\r\n");
  EXPECT_EQ(b.FileOnDisk(per_user), "[FAN]\r\nSPEED=2\r\nPOWER=4\r\n");
}

void AFreshFileIsClaimed(ContractBackend& b) {
  // Claiming must succeed for a path where no settings have been written yet.
  EXPECT_TRUE(b.Under().ClaimSettings(FileOfItsOwn(b, "claimed")));
}

}  // namespace

std::vector<ContractCase> SettingsCases() {
  return {
      {"AMissingFileReadsEmpty", AMissingFileReadsEmpty},
      {"WrittenKeysReadBack", WrittenKeysReadBack},
      {"NamesMatchWithoutRegardToCase", NamesMatchWithoutRegardToCase},
      {"AWriteReplacesTheValueAndKeepsTheRest", AWriteReplacesTheValueAndKeepsTheRest},
      {"ALongValueReadsToTheLimit", ALongValueReadsToTheLimit},
      {"AFreshFileIsClaimed", AFreshFileIsClaimed},
      {"TheFileBesideWhileItCanBeReplacedElseThePerUserFile",
       TheFileBesideWhileItCanBeReplacedElseThePerUserFile},
  };
}

}  // namespace brizel::contract
