// Shared libraries loaded with dlopen: the test library NoEntryS.so (one
// exported function, NoEntryMarker), a missing file, a file that is no
// library, a missing symbol and the unload.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fixtures/TestPaths.h"
#include "platform/SharedLibrary.h"

using namespace mcost;

#ifndef MCOST_NOENTRY_PLUGIN_PATH
#error "MCOST_NOENTRY_PLUGIN_PATH names the built test library NoEntryS.so"
#endif

namespace {

// MCOST_NOENTRY_PLUGIN_PATH has to be defined as a quoted string, because it initialises a
// std::string here.
const std::string kLibraryPath = MCOST_NOENTRY_PLUGIN_PATH;

using MarkerFn = int (*)();

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(SharedLibrary, LoadsALibraryAndCallsWhatItExports) {
  TSharedLibrary library(kLibraryPath);
  EXPECT_TRUE(library.Loaded());
  EXPECT_EQ(library.Path(), kLibraryPath);
  // The template argument is the caller's word for the signature: the dynamic loader looks up a
  // bare name and cannot check the type. MarkerFn must therefore match the exported function,
  // which returns 1.
  EXPECT_EQ(library.Function<MarkerFn>("NoEntryMarker")(), 1);
}

TEST(SharedLibrary, KeepsTheLibrarysSymbolsToItself) {
  TSharedLibrary library(kLibraryPath);
  // An ASSERT, because the null expected from the next lookup proves nothing unless the symbol is
  // known to exist in the loaded library.
  ASSERT_NE(library.Symbol("NoEntryMarker"), nullptr);
  // RTLD_DEFAULT searches the program, its dependencies and libraries opened with RTLD_GLOBAL, so
  // a library opened with RTLD_LOCAL is not found here.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "NoEntryMarker"), nullptr) << "loaded with its symbols global";
}

TEST(SharedLibrary, AMissingSymbolNamesLibraryAndSymbolAndLeavesTheLibraryUsable) {
  TSharedLibrary library(kLibraryPath);
  try {
    library.Symbol("GetSvrController");
    FAIL() << "no exception";
  } catch (const ESharedLibraryError& e) {
    const std::string text = e.what();
    EXPECT_TRUE(Holds(text, "the shared library " + kLibraryPath + " has no symbol GetSvrController: ")) << text;
    // Checked before the next line, since find reports an empty part at position 0 and Holds would
    // then pass for an empty message.
    EXPECT_FALSE(e.LoaderMessage().empty());
    EXPECT_TRUE(Holds(text, e.LoaderMessage())) << text;
    EXPECT_EQ(e.Path(), kLibraryPath);
  }
  EXPECT_EQ(library.Function<MarkerFn>("NoEntryMarker")(), 1);
}

TEST(SharedLibrary, ALibraryThatCannotBeLoadedNamesThePathAndTheLoadersReason) {
  const std::string dir = MakeTestDir("shared-library");
  const std::string notALibrary = dir + "/Text.so";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the loop tries to load it.
  std::ofstream(notALibrary) << "not a shared library\n";
  const struct {
    const char* name;
    std::string path;
    const char* reason;  // part of the loader's message
  } cases[] = {
      {"no such file", dir + "/Missing.so", "cannot open shared object file"},
      {"no library", notALibrary, "Text.so"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      TSharedLibrary library(c.path);
      // ADD_FAILURE instead of FAIL, so that the loop goes on to the next case.
      ADD_FAILURE() << "loaded";
    } catch (const ESharedLibraryError& e) {
      const std::string text = e.what();
      EXPECT_TRUE(Holds(text, "cannot load the shared library " + c.path + ": ")) << text;
      EXPECT_TRUE(Holds(e.LoaderMessage(), c.reason)) << e.LoaderMessage();
      EXPECT_TRUE(Holds(text, e.LoaderMessage())) << text;
      EXPECT_EQ(e.Path(), c.path);
    }
  }
}

TEST(SharedLibrary, AnUnloadedOrMovedFromLibraryHasNoSymbols) {
  TSharedLibrary library(kLibraryPath);
  TSharedLibrary moved(std::move(library));
  // Reading the object after the move is intended: a moved-from library reports itself as not
  // loaded and throws on a lookup, while the handle lives on in moved.
  EXPECT_FALSE(library.Loaded());
  EXPECT_THROW(library.Symbol("NoEntryMarker"), ESharedLibraryError);
  EXPECT_EQ(moved.Function<MarkerFn>("NoEntryMarker")(), 1);

  moved.Unload();
  EXPECT_FALSE(moved.Loaded());
  try {
    moved.Symbol("NoEntryMarker");
    FAIL() << "no exception";
  } catch (const ESharedLibraryError& e) {
    // The path outlives the unload, since the message still names it.
    EXPECT_TRUE(Holds(e.what(), kLibraryPath + " has no symbol NoEntryMarker: the library is not loaded")) << e.what();
  }
  EXPECT_NO_THROW(moved.Unload()) << "a second unload does nothing";
}

}  // namespace
