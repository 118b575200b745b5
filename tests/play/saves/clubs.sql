-- The player of the first session at the start of level 8, with the gems that seven levels of play would have
-- brought in.
UPDATE user_data SET user_level = 8, user_xp = 0, user_gem = user_gem + 40;
