// The game's executable. Everything it does is in the launcher, so that tests can start it too.

#include "app/Launcher.h"

int main(int argc, char** argv) { return Quorvane::App::RunQuorvane(argc, argv); }
