// Reading the arguments the WebBrowser control passes to its event sink, and building the ones
// its Navigate2 takes. The control passes most event arguments by reference (a VARIANT that
// points at another VARIANT), and not always with the same nesting, so every reader follows
// references to the value first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

#include <oaidl.h>

// The variant a chain of VT_BYREF | VT_VARIANT references ends at (v itself when it is no
// reference). Null for null.
const VARIANT* ResolveVariantArg(const VARIANT* v);
// The text of a string argument (VT_BSTR, by value or by reference); empty for anything else.
std::wstring VariantArgText(const VARIANT* v);
// The object of a VT_DISPATCH argument, without a reference taken; null for anything else.
IDispatch* VariantArgDispatch(const VARIANT* v);
// Where a boolean out-argument is written (VT_BOOL by reference); null when there is none.
VARIANT_BOOL* VariantArgBoolRef(const VARIANT* v);
// A 32-bit integer argument (status codes arrive as VT_I4); false for anything else.
bool VariantArgLong(const VARIANT* v, long* value);
// The bytes of a one-dimensional VT_ARRAY | VT_UI1 argument; empty for anything else.
std::vector<uint8_t> VariantArgBytes(const VARIANT* v);

// Fills out (which the caller clears with VariantClear) with a string; E_OUTOFMEMORY when the
// string cannot be allocated.
HRESULT MakeTextVariant(const std::wstring& text, VARIANT* out);
// Fills out with a one-dimensional byte array, lower bound 0, holding exactly bytes.
HRESULT MakeBytesVariant(const std::vector<uint8_t>& bytes, VARIANT* out);
