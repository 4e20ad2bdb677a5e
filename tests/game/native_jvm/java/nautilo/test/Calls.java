package nautilo.test;

import java.util.ArrayList;
import java.util.List;

/** Every call the plugin doubles received, in order, as "Class.method(args)". */
public final class Calls {
    private static final List<String> calls = new ArrayList<>();

    private Calls() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls so far, one per line, and forgets them. */
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
