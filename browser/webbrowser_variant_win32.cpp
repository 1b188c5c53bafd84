/*
 * Converts between the control's VARIANT arguments and plain C++ values. The readers first pass
 * through ResolveVariantArg, then check for the exact types they accept, and answer anything else
 * with empty, null or false instead of coercing it. The two builders work the other way and hand
 * out variants that own their data.
 */
#include "browser/webbrowser_variant_win32.h"

#include <cstring>

#include <oleauto.h>

namespace {

// The control never nests deeper than two levels; the bound only guards against a cycle.
constexpr int kMaxVariantDepth = 8;

}  // namespace

const VARIANT* ResolveVariantArg(const VARIANT* v) {
    for (int depth = 0; v && depth < kMaxVariantDepth; ++depth) {
        if (V_VT(v) != (VT_BYREF | VT_VARIANT)) return v;
        v = V_VARIANTREF(v);
    }
    // After eight steps v may still be a reference, as with a variant that points at itself; that
    // yields null. A single reference to a VT_BSTR variant returns that inner variant on the
    // second pass.
    return v && V_VT(v) == (VT_BYREF | VT_VARIANT) ? nullptr : v;
}

std::wstring VariantArgText(const VARIANT* v) {
    v = ResolveVariantArg(v);
    if (!v) return std::wstring();
    BSTR text = nullptr;
    if (V_VT(v) == VT_BSTR)
        text = V_BSTR(v);
    else if (V_VT(v) == (VT_BYREF | VT_BSTR) && V_BSTRREF(v))
        text = *V_BSTRREF(v);
    if (!text) return std::wstring();
    // The stored length is used, so text with embedded null characters is copied whole.
    return std::wstring(text, SysStringLen(text));
}

IDispatch* VariantArgDispatch(const VARIANT* v) {
    v = ResolveVariantArg(v);
    if (!v) return nullptr;
    if (V_VT(v) == VT_DISPATCH) return V_DISPATCH(v);
    if (V_VT(v) == (VT_BYREF | VT_DISPATCH) && V_DISPATCHREF(v)) return *V_DISPATCHREF(v);
    return nullptr;
}

VARIANT_BOOL* VariantArgBoolRef(const VARIANT* v) {
    const VARIANT* resolved = ResolveVariantArg(v);
    if (!resolved) return nullptr;
    if (V_VT(resolved) == (VT_BYREF | VT_BOOL)) return V_BOOLREF(resolved);
    // A boolean reached through a reference lives in the caller's variant, so it is writable.
    if (resolved != v && V_VT(resolved) == VT_BOOL) return &const_cast<VARIANT*>(resolved)->boolVal;
    return nullptr;
}

// When the answer is false, value is left untouched, so a caller's preset stays in force.
bool VariantArgLong(const VARIANT* v, long* value) {
    v = ResolveVariantArg(v);
    if (!v || !value) return false;
    switch (V_VT(v)) {
        case VT_I4:
            *value = V_I4(v);
            return true;
        // Unsigned values keep their 32 bits: 0xFFFFFFFF becomes -1, and a failure code stays
        // negative when read as an HRESULT.
        case VT_UI4:
            *value = static_cast<long>(V_UI4(v));
            return true;
        case VT_INT:
            *value = V_INT(v);
            return true;
        case VT_UINT:
            *value = static_cast<long>(V_UINT(v));
            return true;
        case VT_BYREF | VT_I4:
            if (!V_I4REF(v)) return false;
            *value = *V_I4REF(v);
            return true;
        case VT_BYREF | VT_UI4:
            if (!V_UI4REF(v)) return false;
            *value = static_cast<long>(*V_UI4REF(v));
            return true;
        default:
            return false;
    }
}

std::vector<uint8_t> VariantArgBytes(const VARIANT* v) {
    std::vector<uint8_t> bytes;
    v = ResolveVariantArg(v);
    if (!v) return bytes;
    SAFEARRAY* array = nullptr;
    if (V_VT(v) == (VT_ARRAY | VT_UI1))
        array = V_ARRAY(v);
    else if (V_VT(v) == (VT_BYREF | VT_ARRAY | VT_UI1) && V_ARRAYREF(v))
        array = *V_ARRAYREF(v);
    if (!array || SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != 1) return bytes;
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)) || upper < lower)
        return bytes;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) return bytes;
    // Both bounds are inclusive: 0 and 9 give 10 bytes. An empty array, with 0 and -1, has already
    // returned above.
    const size_t count = static_cast<size_t>(upper - lower) + 1;
    bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
    SafeArrayUnaccessData(array);
    return bytes;
}

HRESULT MakeTextVariant(const std::wstring& text, VARIANT* out) {
    // VariantInit overwrites without freeing, so out must own nothing on entry; on failure it
    // stays VT_EMPTY.
    VariantInit(out);
    BSTR value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!value) return E_OUTOFMEMORY;
    V_VT(out) = VT_BSTR;
    V_BSTR(out) = value;
    return S_OK;
}

HRESULT MakeBytesVariant(const std::vector<uint8_t>& bytes, VARIANT* out) {
    VariantInit(out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array) return E_OUTOFMEMORY;
    // An empty vector still makes an array, of zero elements, which VariantArgBytes reads back as
    // empty.
    if (!bytes.empty()) {
        void* data = nullptr;
        HRESULT hr = SafeArrayAccessData(array, &data);
        if (FAILED(hr)) {
            SafeArrayDestroy(array);
            return hr;
        }
        std::memcpy(data, bytes.data(), bytes.size());
        SafeArrayUnaccessData(array);
    }
    // The type is set only once the array is filled, so after a failure there is nothing for
    // VariantClear to free.
    V_VT(out) = VT_ARRAY | VT_UI1;
    V_ARRAY(out) = array;
    return S_OK;
}
