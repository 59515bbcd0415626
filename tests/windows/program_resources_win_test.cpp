// What Windows reads from tovrelo.exe itself: the version resource, read here
// with the program's own reader as the settings window reads any registered
// executable's, and the manifest, which asks for no elevation (so that
// Windows never redirects a write into the VirtualStore), per-monitor DPI
// awareness and the common controls of version 6.

#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <QTableView>
#include <string>

#include "app/application_state.h"
#include "app/mame_application.h"
#include "text/file_version_info.h"
#include "windows/form_settings.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

// The u"" prefix joins the build-time path macro into a UTF-16 literal, the form FileVersionInfo,
// MameApplication and LoadLibraryExW all take here.
const std::u16string kProgram = u"" TOVRELO_PROGRAM_PATH;

TEST(ProgramResources, TheVersionResourceSaysWhatTheProgramIs) {
    FileVersionInfo info;
    // ASSERT ends the test here, since without a version resource every query below would compare
    // against nothing.
    ASSERT_TRUE(info.OpenVersionInfo(kProgram));
    EXPECT_EQ(info.Translation(), 0x040904b0u);
    const std::pair<const char16_t*, std::u16string> fields[] = {
        {u"ProductName", u"Tovrelo"},
        {u"ProductVersion", u"" TOVRELO_VERSION_TEXT},
        {u"FileVersion", u"" TOVRELO_VERSION_TEXT},
        {u"FileDescription", u"Tovrelo Application"},
        {u"InternalName", u"Tovrelo.exe"},
        {u"OriginalFilename", u"Tovrelo.exe"},
        {u"LegalCopyright", u"" TOVRELO_LEGAL_NOTICE_TEXT},
        {u"CompanyName", u"The Tovrelo developers"},
    };
    // Both sides go through QString so a failure prints readable text, and the key is streamed
    // after it to name the field that differs.
    for (const auto& [key, value] : fields) {
        EXPECT_EQ(QString::fromStdU16String(info.QueryVersionString(key)),
                  QString::fromStdU16String(value))
            << QString::fromStdU16String(key).toStdString();
    }

    // The About box says the same.
    ApplicationState state;
    TemporaryDirectory dir;
    // The state loads from an empty temporary directory; the name, version and notice it then
    // holds must equal what the resource gives.
    state.Load(dir.Text());
    EXPECT_EQ(state.programName, info.GetProductName());
    EXPECT_EQ(state.programVersion, info.GetProductVersion());
    EXPECT_EQ(state.programLegalNotice, info.GetLegalNotice());
}

TEST(ProgramResources, TheSettingsWindowShowsTheProgramsVersionAsAnyExecutables) {
    MainWindowFixture fixture;
    // The registry file lists the program itself as its only executable, so row 0 of the settings
    // list below is its row.
    WriteRegistry(fixture.data / "Apps.xml", {kProgram});
    fixture.Open();
    MameApplication program;
    program.fullPath = kProgram;
    ReadApplicationVersion(program);
    EXPECT_EQ(program.productName, u"Tovrelo");
    EXPECT_EQ(program.fileDescription, u"Tovrelo Application");
    FormSettings settings(*fixture.app);
    // Column 0 of that row shows the version text read from the file's resource, as it would for
    // any registered executable.
    EXPECT_EQ(settings.List()->model()->index(0, 0).data().toString(),
              QStringLiteral(TOVRELO_VERSION_TEXT));
    settings.close();
}

std::string ManifestOf(const std::u16string& program) {
    // Loading as a data file and image resource maps the file only for resource lookup; none of
    // its code runs.
    const HMODULE module =
        LoadLibraryExW(reinterpret_cast<const wchar_t*>(program.c_str()), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // A file that cannot be loaded gives an empty string, which the manifest test's ASSERT_FALSE
    // turns into a failure.
    if (module == nullptr) {
        return {};
    }
    std::string text;
    // Type 24 is RT_MANIFEST in the Windows headers; if the lookup or the load fails, text stays
    // empty.
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        if (const HGLOBAL loaded = LoadResource(module, found)) {
            // The length comes from SizeofResource, so the bytes are taken as stored without
            // relying on a terminating zero.
            text.assign(static_cast<const char*>(LockResource(loaded)),
                        SizeofResource(module, found));
        }
    }
    // The text was copied before this, since the locked pointer is valid only while the module
    // stays loaded.
    FreeLibrary(module);
    return text;
}

TEST(ProgramResources, TheManifestAsksForNoElevationPerMonitorDpiAndCommonControls6) {
    const std::string manifest = ManifestOf(kProgram);
    ASSERT_FALSE(manifest.empty());
    for (const char* part : {
             "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
             ">PerMonitorV2, PerMonitor</dpiAwareness>",
             ">true/pm</dpiAware>",
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
         }) {
        // Each part is matched as exact text, so reordered attributes or other quoting fail the
        // test even if the meaning is the same; the part is printed on failure.
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace tovrelo::test

#endif
