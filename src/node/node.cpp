#include "node/tree_limits.h"
