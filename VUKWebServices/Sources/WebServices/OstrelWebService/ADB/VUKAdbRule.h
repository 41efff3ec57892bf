#pragma once

// The message rule as the generated adb_{T}_{op} functions call it: each of
// them names its type's descriptor and field and hands its work to one of
// these.
#include "VUKAdbArrayAccess.h"
#include "VUKAdbCall.h"
#include "VUKAdbFieldAccess.h"
#include "VUKAdbHandle.h"
#include "VUKAdbLifecycle.h"
#include "VUKAdbObjectBuilder.h"
#include "VUKAdbReader.h"
#include "VUKAdbSimpleValue.h"
#include "VUKAdbTypeDescriptor.h"
#include "VUKAdbWriter.h"
