// The SDL backend lives here.
