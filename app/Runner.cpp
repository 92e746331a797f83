// The headless script runner lives here.
