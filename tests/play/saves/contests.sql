-- The player of the first session at the start of level 6, with the coins that five levels of play would have
-- brought in and the keys that a few sessions of votes would have earned.
UPDATE user_data SET user_level = 6, user_xp = 0, user_coin = user_coin + 3000, user_key = 10;
