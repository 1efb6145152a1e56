#pragma once
// The data build's cost against a reference piece of work of the same kind, run in the same
// process: encoding one minute of a tone with the encoder the music uses.
#include <filesystem>

// Builds the data folder from sourceFolder into a fresh temporary folder, then again over the
// finished folder (nothing changed, so nothing is written), and encodes the reference minute;
// each is the best of three runs. Prints "name value" lines: processor and wall milliseconds of
// each and the number of files the rebuild wrote. Returns the process exit code.
int RunDataBuildBench(const std::filesystem::path& sourceFolder);
