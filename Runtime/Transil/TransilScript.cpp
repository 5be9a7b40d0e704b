#include "Runtime/Transil/TransilScript.h"
