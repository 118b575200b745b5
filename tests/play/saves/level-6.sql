-- The player of the first session at the start of level 6, with the coins that five levels of play would have
-- brought in.
UPDATE user_data SET user_level = 6, user_xp = 0, user_coin = user_coin + 3000;
