// The desktop's secret service: one small secret per product kept in the user's keyring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The service's libraries are opened by the first call of these three that finds a session bus to
// ask; without a bus, or where they cannot be opened (one line on the debug output says why), the
// service does not answer.

// False when the service did not answer; `blob` is empty when it holds nothing for the product.
// A stored text that is not an even run of hexadecimal digits, or longer than `limit` bytes, reads
// as nothing.
bool SecretServiceLookup(const char* product, size_t limit, std::vector<uint8_t>* blob);
// False when the service did not take it.
bool SecretServiceStore(const char* product, const char* label, const std::vector<uint8_t>& blob);
void SecretServiceClear(const char* product);

// Tests: the service's libraries count as missing from now on.
void SetSecretServiceMissingForTest();

// Overwrites bytes that held a secret before they are freed.
void WipeSecret(void* data, size_t size);
