// Requests to the information server: its address from the settings, the common query, the
// account, and the rule that nothing is sent unless networking is on and an account is stored.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "online/form_data.h"

namespace online {

// GET of base address + "corvalis_plus/" + page (when given) + "?" + the common query and the
// account (+ "&" + extra, when not empty); one read of at most `limit` bytes into `buffer`, which
// holds limit + 1 bytes and is terminated after the bytes read (their count in `count`). False on
// any failure, which is logged without the query. A raised `stop` ends the request as failed.
bool ServerGet(const char* page, const char* extraQuery, char* buffer, uint32_t limit,
               uint32_t* count = nullptr, const std::atomic<bool>* stop = nullptr);
// GET of the server's top page with the common query but never the account (the launcher's news):
// needs only networking on and an https address. The reply as for ServerGet.
bool ServerGetTopPage(char* buffer, uint32_t limit, uint32_t* count = nullptr);
// POST of the form to base address + "corvalis_plus/" + page + "?" + the common query and the
// account; the reply as for ServerGet.
bool ServerPost(const char* page, const FormData& form, char* buffer, uint32_t limit,
                uint32_t* count = nullptr, const std::atomic<bool>* stop = nullptr);

// Whether an account is stored for the requests to carry.
bool HasStoredAccount();

// A text setting of the "main" section (a server's address, a certificate file); empty when unset.
std::string ReadTextSetting(const char* name);

// A page name the server may be asked for: letters, digits and "_./-" only, no "//", and ".."
// only as one leading "../" (the maker-wide folder).
bool IsServerPageName(const std::string& page);

// The extra query with every byte that could end the query or break the address escaped; "&" and
// "=" keep separating its pairs.
std::string SafeExtraQuery(const std::string& extra);

}  // namespace online
