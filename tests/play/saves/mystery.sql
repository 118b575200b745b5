-- The player of the first session at level 6, past the mystery boxes' unlock level, with the gems and tickets that
-- some days of play would have brought in: gems enough to buy boxes again until a collection is complete.
UPDATE user_data SET user_level = 6, user_xp = 0, user_coin = user_coin + 3000, user_gem = user_gem + 400, user_ticket = 20;
