/*
 * Turns command-line text into checked values: parseUid3 reads a hexadecimal UID,
 * parseCapabilities and formatCapabilities convert between "+"-joined names and a bit mask indexed
 * by capabilityNames, and the two validators judge text character by character. They share only
 * read-only tables, so they can be called in any order.
 */
#include "params.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

const char *const capabilityNames[CAPABILITY_COUNT] = {
    "TCB",
    "CommDD",
    "PowerMgmt",
    "MultimediaDD",
    "ReadDeviceData",
    "WriteDeviceData",
    "DRM",
    "TrustedUI",
    "ProtServ",
    "DiskAdmin",
    "NetworkControl",
    "AllFiles",
    "SwEvent",
    "NetworkServices",
    "LocalServices",
    "ReadUserData",
    "WriteUserData",
    "Location",
    "SurroundingsDD",
    "UserEnvironment",
};

static const char kNoCapabilities[] = "NONE";

/* Either case is accepted; any other character counts as 0. */
static uint32_t hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return (uint32_t)(c - '0');
    if (c >= 'a' && c <= 'f')
        return (uint32_t)(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return (uint32_t)(c - 'A' + 10);
    return 0;
}

uint32_t parseUid3(const char *text)
{
    /* Ten characters are a value written as 0x10012003. */
    if (strlen(text) == 10)
        text += 2;
    /* Example: "2000ABCD" and "0x2000ABCD", once its first two characters are skipped, both give
       0x2000ABCD. */
    uint32_t value = 0;
    for (; *text; ++text)
        value = value * 16 + hexDigit(*text);
    return value;
}

/* The length test keeps "Read" from matching "ReadUserData". */
static bool itemIs(const char *item, size_t length, const char *name)
{
    return strlen(name) == length && memcmp(item, name, length) == 0;
}

uint32_t parseCapabilities(const char *text)
{
    uint32_t mask = 0;
    /* Empty items from "++" or a trailing "+" are skipped, unknown names set no bit, and "NONE"
       anywhere returns 0 and drops bits already set. "ReadUserData+WriteUserData" sets bits 15 and
       16, giving 0x18000. */
    for (const char *item = text; *item;) {
        size_t length = strcspn(item, "+");
        if (length > 0) {
            printf("Adding capability: %.*s\n", (int)length, item);
            if (itemIs(item, length, kNoCapabilities))
                return 0;
            for (int i = 0; i < CAPABILITY_COUNT; ++i) {
                if (itemIs(item, length, capabilityNames[i]))
                    mask |= UINT32_C(1) << i;
            }
        }
        item += length;
        if (*item == '+')
            ++item;
    }
    return mask;
}

bool formatCapabilities(uint32_t mask, char *text, size_t textSize)
{
    /* snprintf returns the length it wanted, so used can pass textSize; the loop then stops.
       Example: 0x18000 gives "ReadUserData+WriteUserData", 26 characters, which needs textSize 27.
       Bits 20 and up are ignored. */
    size_t used = (size_t)snprintf(text, textSize, "%s", mask ? "" : kNoCapabilities);
    for (int i = 0; i < CAPABILITY_COUNT && used < textSize; ++i) {
        if (mask & UINT32_C(1) << i)
            used += (size_t)snprintf(text + used, textSize - used, "%s%s", used ? "+" : "", capabilityNames[i]);
    }
    return used < textSize;
}

bool isValidPrefix(const char *prefix)
{
    for (; *prefix; ++prefix) {
        unsigned char c = (unsigned char)*prefix;
        /* The 0x80 test keeps a locale's isalnum from admitting non-ASCII bytes; an empty prefix
           passes. */
        if (!(c < 0x80 && (isalnum(c) || c == '_' || c == '-')))
            return false;
    }
    return true;
}

bool isValidName(const char *name)
{
    for (; *name; ++name) {
        unsigned char c = (unsigned char)*name;
        /* A quote would end the quoted string; bytes from 0x80 up pass. */
        if (c == '"' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}
