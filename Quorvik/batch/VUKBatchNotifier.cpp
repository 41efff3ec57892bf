#include "VUKBatchNotifier.h"
