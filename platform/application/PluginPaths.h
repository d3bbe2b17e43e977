#pragma once
// Qt looks for its plugins (the display's, image formats, input methods, accessibility) in
// every folder of QCoreApplication::libraryPaths(), which by default holds the executable's
// own folder. That folder may be on a network share that has stopped answering (the settings
// file lives there, and its read is given up): every plugin look-up, some of them while the
// windows are up, would then wait behind the share. The program keeps no plugins beside
// itself, so that folder is left out.

namespace platform {

// Call before the application object is made (Qt loads its display plugin while making it),
// and before any other thread runs: it changes the environment for a moment.
void leaveExecutableFolderOutOfPluginPaths();

} // namespace platform
