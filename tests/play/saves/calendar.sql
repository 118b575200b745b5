-- The player of the first session at level 8, where the seasonal deals are offered, with the coins, gems and tickets
-- that some days of play would have brought in, who has bought the two deals of the quests: the deal that a session
-- starts is then the season's.
UPDATE user_data SET user_level = 8, user_xp = 0, user_coin = user_coin + 3000, user_gem = user_gem + 400, user_ticket = 20;
INSERT OR REPLACE INTO user_special_deal (special_deal_id, bought_qty, total_seen) VALUES (1, 1, 1), (2, 1, 1);
