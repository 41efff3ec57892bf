#pragma once

// What the declarations of the generated adb_{T}_{op} functions name: the
// engine's environment, nodes and values, the status they answer, and the
// rule's own item list and namespace map. Included by every generated header.
#include "VUKSoapErrorCode.h"

#include <cstdint>

class VUKAdbArrayList;
class VUKAdbNamespaceMap;
class VUKSoapBase64Binary;
class VUKSoapDateTime;
class VUKSoapElement;
class VUKSoapEnvironment;
class VUKSoapNode;
struct VUKAdbTypeDescriptor;
