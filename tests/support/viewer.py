"""What a viewer does to the show: answer its question, find its window, close its boxes,
stop it."""

from x_server import Timeout, wait_for

def answer(x, key, shot=None):
    """Answers the full-screen question: Return for Yes, Escape for No."""
    question = x.wait_window("the full-screen question", lambda w: w.name == "Vellmora")
    if shot:
        x.grab().save_png(shot)
    x.press(question, key)
    return question


def show_window(x, question):
    return x.wait_window("the show's window",
                         lambda w: w.name == "Vellmora" and w.window.id != question.window.id)


# What a viewer does to stop the show.
STOPS = {
    "escape": lambda x, window: x.press(window, "Escape"),
    "close": lambda x, window: x.request_close(window),  # the close button, Alt+F4
}


def dismiss(x, box, what, tries=6):
    """Presses Return on the box until it closes: on a busy machine a box can be on the screen
    before it takes keys, and the first press is lost. The box is gone once it is unmapped: the
    next box may come up under the same window id at once, and must not be pressed in its
    place."""
    x.note_events()
    unmapped = x.unmaps[box.window.id]

    def gone():
        x.note_events()
        return x.unmaps[box.window.id] > unmapped

    for attempt in range(tries):
        x.press(box, "Return")
        try:
            return wait_for(f"{what} to close", gone, seconds=10)
        except Timeout:
            if attempt == tries - 1:
                raise
