-- The player of the first session one point of experience short of level 7, with the coins that five levels of play
-- would have brought in.
UPDATE user_data SET user_level = 6, user_xp = 279, user_coin = user_coin + 3000;
-- The new player's deal, offered on reaching level 6, came and went unbought.
INSERT OR REPLACE INTO user_special_deal (special_deal_id, bought_qty, total_seen, last_seen_date, stop_date_time)
VALUES (1, 0, 1, '2020-01-01 10:00:00', '2020-01-03 10:00:00');
