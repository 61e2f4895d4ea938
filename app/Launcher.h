#pragma once

namespace Quorvane::App {

/// The whole executable: reads the command line, sets up the user's folders and the log, loads
/// the tuning asset and the deployment settings (a broken file stops here, with the loader's
/// message naming the file, the field and what was expected, and exit code 1), opens the
/// preference store, registers the content and the main scene, and runs it in the window or
/// headless. Returns the process's exit code.
int RunQuorvane(int argc, char** argv);

}  // namespace Quorvane::App
