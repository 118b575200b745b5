-- The player of the first session at the start of level 10, with the coins that nine levels of play would have
-- brought in, enough to buy the second boutique.
UPDATE user_data SET user_level = 10, user_xp = 0, user_coin = user_coin + 12000;
