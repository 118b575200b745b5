-- The player of the first session at the top level, 90, one point of experience short of its full bar, with every
-- quest that the levels bring done and rewarded, what they unlocked unlocked, and the coins and gems that ninety
-- levels of play would have brought in.
UPDATE user_data SET user_level = 90, user_xp = 31599, user_coin = user_coin + 400000, user_gem = user_gem + 600;
.read levels-done.sql
