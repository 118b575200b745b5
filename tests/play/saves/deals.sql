-- The player of the first session at the start of level 7, by which the new player's deal and the garden deal are
-- offered, with the coins that six levels of play would have brought in.
UPDATE user_data SET user_level = 7, user_xp = 0, user_coin = user_coin + 3000;
