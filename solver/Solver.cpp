// The hint solver lives here.
