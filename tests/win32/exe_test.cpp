// What brizel.exe carries: its manifest, its icon and its version resource.
#include "tests/win32/fan_on_wine.h"
#include <utility>

#include "app/version.h"
#include "backends/win32/utf16.h"

namespace brizel::win32test {
namespace {

// Windows must not stretch the program's bitmap: its manifest says it
// handles the dpi of every monitor itself.
TEST(BrizelExe, ItsManifestDeclaresPerMonitorDpiAwareness) {
  HMODULE module = LoadLibraryExW(BrizelExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(found, nullptr) << "no manifest";
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  const std::string manifest(bytes, SizeofResource(module, found));
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos) << manifest;
  FreeLibrary(module);
}

TEST(BrizelExe, CarriesItsIconAndVersion) {
  const std::wstring exe = BrizelExe();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &handle);
  ASSERT_GT(size, 0u) << "no version resource";
  std::vector<unsigned char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // The version of project(VERSION), as the program itself has it.
  EXPECT_EQ(fixed->dwFileVersionMS, (brizel::kVersionMajor << 16) | brizel::kVersionMinor);
  EXPECT_EQ(fixed->dwFileVersionLS, brizel::kVersionPatch << 16);
  // The texts a file's properties show, from its one language block.
  const std::pair<const wchar_t*, std::string> texts[] = {
      {L"CompanyName", BRIZEL_DEVELOPER}, {L"LegalCopyright", BRIZEL_COPYRIGHT},
      {L"ProductName", "Brizel"},         {L"ProductVersion", brizel::kVersion},
      {L"FileVersion", brizel::kVersion}, {L"OriginalFilename", "brizel.exe"}};
  for (const auto& [key, expected] : texts) {
    wchar_t* text = nullptr;
    UINT chars = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    ASSERT_TRUE(VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&text), &chars))
        << "no " << brizel::backends::win32::Narrow(std::wstring(key));
    EXPECT_EQ(brizel::backends::win32::Narrow(std::wstring(text)), expected);
  }

  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
  HANDLE icon = LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0);
  EXPECT_NE(icon, nullptr);
  // A 32 x 32 icon, as the icon picture is.
  ICONINFO parts{};
  ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &parts));
  BITMAP mask{};
  GetObjectW(parts.hbmMask, sizeof(mask), &mask);
  EXPECT_EQ(mask.bmWidth, 32);
  DeleteObject(parts.hbmMask);
  DeleteObject(parts.hbmColor);
  DestroyIcon(static_cast<HICON>(icon));
  FreeLibrary(module);
}

}  // namespace
}  // namespace brizel::win32test
