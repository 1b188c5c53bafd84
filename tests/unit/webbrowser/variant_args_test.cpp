// Event arguments as the control may nest them: by value, by reference, and as a reference to
// a variant that holds the value or a further reference.
#include <gtest/gtest.h>

#include "platform/win32.h"

#include <oleauto.h>

#include "browser/webbrowser_variant_win32.h"

namespace {

// Wraps inner in `depth` levels of VT_BYREF | VT_VARIANT, the way the control passes event
// arguments; the levels live in the object.
class CNested {
public:
    // The vector gets its full size here and never grows, so the address each level keeps of the
    // one below stays valid. Depth 0 makes inner itself the outermost variant; depth 2 gives level
    // 2 -> level 1 -> level 0. Do not copy an object: the copy's references would still point into
    // the source.
    CNested(const VARIANT& inner, int depth) : m_levels(depth + 1) {
        // A plain struct copy: a string or array is shared with inner, not duplicated. Nothing
        // here clears it, so the caller keeps ownership and must let it outlive this object.
        m_levels[0] = inner;
        for (int i = 1; i <= depth; ++i) {
            VariantInit(&m_levels[i]);
            V_VT(&m_levels[i]) = VT_BYREF | VT_VARIANT;
            V_VARIANTREF(&m_levels[i]) = &m_levels[i - 1];
        }
    }
    VARIANT* Outer() { return &m_levels.back(); }

private:
    std::vector<VARIANT> m_levels;
};

TEST(VariantArgs, TextIsReadThroughAnyNestingAndOnlyFromStrings) {
    BSTR text = SysAllocStringLen(L"a\0b", 3);  // an embedded zero is part of the text
    VARIANT byValue;
    VariantInit(&byValue);
    V_VT(&byValue) = VT_BSTR;
    V_BSTR(&byValue) = text;
    VARIANT byRef;
    VariantInit(&byRef);
    V_VT(&byRef) = VT_BYREF | VT_BSTR;
    // Refers to the local variable, so both variants lead to the same string.
    V_BSTRREF(&byRef) = &text;
    const std::wstring expected(L"a\0b", 3);
    for (int depth = 0; depth <= 2; ++depth) {
        SCOPED_TRACE(depth);
        CNested value(byValue, depth), ref(byRef, depth);
        EXPECT_EQ(VariantArgText(value.Outer()), expected);
        EXPECT_EQ(VariantArgText(ref.Outer()), expected);
    }
    VARIANT number;
    VariantInit(&number);
    V_VT(&number) = VT_I4;
    V_I4(&number) = 7;
    VARIANT nullText;
    VariantInit(&nullText);
    V_VT(&nullText) = VT_BSTR;
    V_BSTR(&nullText) = nullptr;
    // A number is not turned into "7", and a null BSTR counts as an empty string.
    EXPECT_EQ(VariantArgText(&number), L"");
    EXPECT_EQ(VariantArgText(&nullText), L"");
    EXPECT_EQ(VariantArgText(nullptr), L"");
    // Freed once and directly: clearing either variant as well would free the same string twice.
    SysFreeString(text);
}

// Each variant refers to the other, so following references without a limit would never end. The
// two readers must cope with the null result as well.
TEST(VariantArgs, ACycleOfReferencesResolvesToNothing) {
    VARIANT a, b;
    V_VT(&a) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&a) = &b;
    V_VT(&b) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&b) = &a;
    EXPECT_EQ(ResolveVariantArg(&a), nullptr);
    EXPECT_EQ(VariantArgText(&a), L"");
    EXPECT_EQ(VariantArgBoolRef(&a), nullptr);
}

TEST(VariantArgs, CancelIsWritableOnlyThroughAReference) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    VARIANT ref;
    V_VT(&ref) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&ref) = &flag;
    EXPECT_EQ(VariantArgBoolRef(&ref), &flag);

    VARIANT held;
    V_VT(&held) = VT_BOOL;
    V_BOOL(&held) = VARIANT_FALSE;
    // The nested object holds its own copy of the boolean in level 0, and the outer reference
    // makes that storage writable; held itself stays unchanged.
    CNested nested(held, 1);
    VARIANT_BOOL* out = VariantArgBoolRef(nested.Outer());
    ASSERT_NE(out, nullptr);
    *out = VARIANT_TRUE;
    EXPECT_EQ(VariantArgBoolRef(nested.Outer()), out);
    // A bare boolean is a copy: writing it would tell the control nothing.
    EXPECT_EQ(VariantArgBoolRef(&held), nullptr);
}

TEST(VariantArgs, StatusCodesKeepTheirBits) {
    // The top bit is set, so the value is negative as a 32-bit long. Comparing as HRESULT checks
    // the bits, not the sign.
    long code = static_cast<long>(0x800C0010);
    VARIANT byValue;
    V_VT(&byValue) = VT_I4;
    V_I4(&byValue) = code;
    VARIANT byRef;
    V_VT(&byRef) = VT_BYREF | VT_I4;
    V_I4REF(&byRef) = &code;
    CNested nested(byValue, 1);
    for (VARIANT* v : {&byValue, &byRef, nested.Outer()}) {
        long read = 0;
        ASSERT_TRUE(VariantArgLong(v, &read));
        EXPECT_EQ(static_cast<HRESULT>(read), static_cast<HRESULT>(0x800C0010));
    }
    VARIANT text;
    // Without a number the call must report failure, not pass off a zero as a status.
    V_VT(&text) = VT_EMPTY;
    long read = 0;
    EXPECT_FALSE(VariantArgLong(&text, &read));
}

TEST(VariantArgs, BytesRoundTripExactlyWhateverTheyHold) {
    // No bytes, a lone zero, a zero in the middle, and a length that does not fit in 16 bits.
    const std::vector<std::vector<uint8_t>> cases = {
        {}, {0}, {'k', '=', 0, 'v'}, std::vector<uint8_t>(70000, 0xAB)};
    for (const std::vector<uint8_t>& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        VARIANT made;
        ASSERT_EQ(MakeBytesVariant(bytes, &made), S_OK);
        EXPECT_EQ(V_VT(&made), VT_ARRAY | VT_UI1);
        // The starting values cannot pass for a result: lower must become 0. An empty array has
        // bounds 0 and -1, so its length is -1 - 0 + 1 = 0.
        LONG lower = -1, upper = -2;
        SafeArrayGetLBound(V_ARRAY(&made), 1, &lower);
        SafeArrayGetUBound(V_ARRAY(&made), 1, &upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper - lower + 1, static_cast<LONG>(bytes.size()));
        CNested nested(made, 2);
        EXPECT_EQ(VariantArgBytes(nested.Outer()), bytes);
        VARIANT byRef;
        V_VT(&byRef) = VT_BYREF | VT_ARRAY | VT_UI1;
        // Borrows the array pointer inside made, as nested does, so only made is cleared.
        V_ARRAYREF(&byRef) = &V_ARRAY(&made);
        EXPECT_EQ(VariantArgBytes(&byRef), bytes);
        VariantClear(&made);
    }
}

TEST(VariantArgs, ArraysOfOtherShapesAreNoBody) {
    SAFEARRAY* words = SafeArrayCreateVector(VT_I2, 0, 3);
    VARIANT v;
    V_VT(&v) = VT_ARRAY | VT_UI1;  // mislabelled: elements are two bytes wide
    V_ARRAY(&v) = words;
    EXPECT_TRUE(VariantArgBytes(&v).empty());
    SafeArrayDestroy(words);

    // Two by two single bytes: the element size fits the label this time, but there are two
    // dimensions.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    SAFEARRAY* square = SafeArrayCreate(VT_UI1, 2, bounds);
    V_ARRAY(&v) = square;
    EXPECT_TRUE(VariantArgBytes(&v).empty());
    SafeArrayDestroy(square);
}

TEST(VariantArgs, TextVariantHoldsTheWholeString) {
    VARIANT made;
    // The explicit length keeps the part after the zero; built from the bare literal, the string
    // would end at "x".
    const std::wstring text(L"x\0y", 3);
    ASSERT_EQ(MakeTextVariant(text, &made), S_OK);
    EXPECT_EQ(V_VT(&made), VT_BSTR);
    EXPECT_EQ(SysStringLen(V_BSTR(&made)), 3u);
    EXPECT_EQ(VariantArgText(&made), text);
    VariantClear(&made);
}

}  // namespace
