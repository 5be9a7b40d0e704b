#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
