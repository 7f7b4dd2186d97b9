#pragma once
// One run of the converter over a folder: every .MQS file, then every .MRQ file (extensions
// matched without regard to case), each converted independently and written next to its
// source as .MQP, with the console messages of the run.

#include <cstdio>
#include <string>

#include "files.h"

namespace mrqp {

struct ConvertRun {
  std::string dir = ".";   // the folder searched and written
  std::FILE* out = stdout; // console messages
  int converted = 0;
  int failed = 0;          // not opened, wrong size or not saved
  bool first_mrq = true;   // the first .MRQ file has its own message forms
  // The folder's names as convertFolder read them (nullptr: each look-up reads the folder).
  FolderNames* names = nullptr;
};

// The welcome text shown before the key press.
void printWelcome(std::FILE* out);

// Converts one file of the folder; false when it was not converted (reported already).
bool convertMqsFile(ConvertRun& run, const std::string& name);
bool convertMrqFile(ConvertRun& run, const std::string& name);

// Converts every .MQS and .MRQ file of run.dir and prints the closing line. Returns the exit
// status: 0 when every file was converted, 1 when any failed.
int convertFolder(ConvertRun& run);

}  // namespace mrqp
