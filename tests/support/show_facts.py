"""What the show is, as a viewer and the tests meet it: its texts, its exit statuses, its
picture, and its parts in order with their start in show time."""

QUESTION = "Would you like to run in full screen mode?"
ERROR_CAPTION = "Ohh Crap! Terminal error"
SETUP_FAILED = 2
SHOW_MS = 7000 + 58000 + 35000 + 67000
PICTURE = (640, 480)
LOGO_QUAD = (64, 176, 512, 128)  # where the intro draws its picture: left, top, width, height

# The parts in the order of the show, with their start in show time (seconds, load times not
# counted).
PARTS = ("intro", "orbit", "flythrough", "credits")
PART_STARTS = {"intro": 0, "orbit": 7, "flythrough": 65, "credits": 100}
