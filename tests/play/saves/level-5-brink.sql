-- The player of the first session one point of experience short of level 5, with the coins that three levels of play
-- would have brought in.
UPDATE user_data SET user_level = 4, user_xp = 144, user_coin = user_coin + 1500;
