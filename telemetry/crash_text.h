// Text built in a fixed buffer without allocating, for crash records written at the moment of
// a crash (from a signal handler or an exception filter, where the heap may be broken).
#pragma once

#include <cstddef>
#include <cstdint>

class CCrashText {
public:
    CCrashText(char* buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity) {
        if (m_capacity > 0) m_buffer[0] = '\0';
    }
    // Text beyond the capacity is dropped; the buffer always ends in a terminator.
    CCrashText& Add(const char* text) {
        for (; text != nullptr && *text != '\0' && m_length + 1 < m_capacity; ++text)
            m_buffer[m_length++] = *text;
        Terminate();
        return *this;
    }
    CCrashText& AddDecimal(std::uint64_t value) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0 && m_length + 1 < m_capacity) m_buffer[m_length++] = digits[--count];
        Terminate();
        return *this;
    }
    // "0x" and lower-case digits, at least minDigits of them.
    CCrashText& AddHex(std::uint64_t value, int minDigits = 1) {
        char digits[16];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0 || count < minDigits);
        Add("0x");
        while (count > 0 && m_length + 1 < m_capacity) m_buffer[m_length++] = digits[--count];
        Terminate();
        return *this;
    }
    const char* Text() const { return m_buffer; }
    std::size_t Length() const { return m_length; }

private:
    void Terminate() {
        if (m_capacity > 0) m_buffer[m_length < m_capacity ? m_length : m_capacity - 1] = '\0';
    }

    char* m_buffer;
    std::size_t m_capacity;
    std::size_t m_length = 0;
};
