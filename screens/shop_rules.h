// What the shop offers and at what price: the buy and sell choice listers and the item maker of its
// tab lists, the assortment lists of its pages, the rules of what can be bought and sold now, and
// the recipe-book pass run as the shop opens.
#pragma once

#include <cstdint>
#include <vector>

#include "screens/item_selector.h"

namespace orvane::usual {

inline constexpr int32_t kShopBuyPageKind = 2;
inline constexpr int32_t kShopSellPageKind = 1;
// The furniture of the guild's size: the first is never sold, the others only for small guilds.
inline constexpr int16_t kGuildSizeItems[3] = {20011, 20012, 20013};

// Kind 5, subtype 501: owned at most once, never sold.
bool is_unique_item(const item_t& item);
// The sell price times the factor, to the nearest integer with halves to even.
int64_t rare_sell_price(int32_t sell_price, double factor);
// The record's sell price; for a rare item times configuration number 2 (1 when missing).
int64_t shop_sell_price(const item_t& item);

// The most copies one purchase offers: what the money pays for, within the stack limit.
int64_t shop_buy_maximum(int64_t money, int64_t unit_price, int32_t stack_limit, int64_t owned);

bool shop_buyable(const item_t& item, const user_t& user, int32_t owned);
bool shop_sellable(const item_t& item, const user_t& user);
// Whether the sell group lists the item at all.
bool shop_lists_item(const item_t& item, const ITEMSTOCK& stock);

// Choices of three numbers: can be bought or sold now (1 or 0), unit price, count.
std::vector<itemchoice_t> shop_list_buy_choices(const user_t& user);
std::vector<itemchoice_t> shop_list_sell_choices(const user_t& user);
itemdat_t shop_make_itemdat(const user_t& user, const itemchoice_t& choice, item_id reference,
                            int32_t page_kind);
// The amount column: the money text for an owned unique item, "1" or "0" for a recipe book.
std::string shop_amount_text(const item_t& item, int64_t count);

// Made once per tab and kept for the run.
const std::vector<int32_t>& shop_buy_assortments(int32_t tab);
const std::vector<int32_t>& shop_sell_assortments(int32_t tab);

// A book whose recipes are all known counts as owned (one copy while it has none); a book with an
// unknown recipe loses its free copies, so that the shop offers it again.
void sync_recipe_books(user_t& user);

}  // namespace orvane::usual
