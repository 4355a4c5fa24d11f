// Leaks inside third-party libraries that our code cannot free, for the leak checker of the
// sanitizer build (linked into the test programs only there). The checker treats what a suppressed
// block points to as reachable, so each entry names where the library itself allocates.
//
// - Fontconfig keeps the configuration it parses and the patterns it caches for the life of the
//   process.
// - Minizip keeps an entry's header when writing the entry's local header fails (a full device), as
//   no call of its interface frees it.
// - Qt 3D (5.15) leaks inside itself: its window builds its own root, frame graph and render
//   settings in its constructor and hands them to its engine only when first shown, so a window
//   never shown leaves them behind; its download helper posts its worker's deletion to a thread that
//   has already stopped; its text entities cache glyphs for the process. Without frame pointers in
//   Qt, the leak checker's stacks end at the Qt 3D library that allocated, so the libraries are named
//   whole. This also hides a Qt 3D node of ours that leaks, and whatever it points to: its private
//   part is allocated inside Qt 3D and points back to it. The leak checker cannot see those, so
//   tests do: the 3D page's lifetime tests (Dotplot3dLifetime) check that the window, its root
//   entity and every object below it, ours included, are gone whichever way the page goes (never
//   shown, shown and closed, removed from its tabs, deleted at exit with deletions still pending),
//   and the renderer's own tests that a window never shown frees its scene.
// - The offscreen platform plugin of this Qt keeps its screen after the application has gone.
// - Under Xvfb: Mesa's software OpenGL driver, libdbus and Qt 3D's OpenGL renderer plugin keep
//   per-process state.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:zipOpenNewFileInZip4_64\n"
           "leak:libQt53DCore.so\n"
           "leak:libQt53DRender.so\n"
           "leak:libQt53DExtras.so\n"
           "leak:libQt53DInput.so\n"
           "leak:libQt53DLogic.so\n"
           "leak:QScreen::QScreen\n"
           "leak:swrast_dri.so\n"
           "leak:libdbus-1.so\n"
           "leak:libopenglrenderer.so\n";
}
