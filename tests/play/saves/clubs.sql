-- The player of the first session at the start of level 8, with the coins and gems that seven levels of play would
-- have brought in.
UPDATE user_data SET user_level = 8, user_xp = 0, user_coin = user_coin + 3000, user_gem = user_gem + 40;
