import java.io.InputStream;
import java.nio.ByteBuffer;
import java.util.Arrays;

/**
 * Enters every native of the replay's test library (exerciser.cpp) with a
 * few inputs each: non-ASCII and empty strings, empty arrays, a region out of
 * range, pending exceptions. The recorder stands in for the library by its
 * name and loads the exerciser in its place (REPLAY_LIBRARY).
 */
public final class JniExercise {
    static int counter = 5;
    private final int value;

    JniExercise(int value) {
        this.value = value;
    }

    // Called by the natives through the ... forms of the JNI calls.
    int plus(int a, long b) {
        return value + a + (int) b;
    }

    boolean flag(char c, short s) {
        return c == 'y' && s < 0;
    }

    static int times(int a, double b) {
        return (int) (a * b);
    }

    static float half(float f) {
        return f / 2;
    }

    static void note(String text, boolean flag) {}

    @Override
    public String toString() {
        return "exercise " + value;
    }

    /** Defines this class's bytes again, in a loader of its own. */
    static final class Defined {}

    static native int utfHash(String text);
    static native String reversed(String text);
    static native int commonPrefix(String first, String second, boolean lengthsInside);
    static native String region(String text, int start, int length);
    static native void smallArrays(boolean[] flags, byte[] bytes, char[] chars);
    static native void wideArrays(short[] shorts, int[] ints, long[] longs);
    static native void floatingArrays(float[] floats, double[] doubles);
    static native int commitThenAbort(int[] values);
    static native int regionPastEnd(int[] values);
    static native long criticalSum(int[] ints, byte[] bytes);
    static native Object[] objects(Object[] in);
    static native int references(Object object);
    static native String classes(Object object);
    static native int variadic(JniExercise exercise, int x);
    static native String exceptions(boolean describe);
    static native int monitors(Object lock);
    static native int javaVm();
    static native long directCapacity(Object buffer);
    static native Class<?> define(String name, ClassLoader loader, byte[] bytes);

    private static void show(String what, Object result) {
        System.out.println(what + ": " + (result instanceof Object[] ? Arrays.deepToString((Object[]) result) : result));
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("native_library");
        if (args.length > 0 && args[0].equals("critical-misuse")) {
            commonPrefix("kelvari", "kelvin", true);
            return;
        }
        String[] texts = {"Grüße, 世界", "", "kelvari", "a\u0000b", "\uD83D\uDE00 smile"};
        for (String text : texts) {
            show("utfHash " + text, utfHash(text));
            show("reversed " + text, reversed(text));
        }
        show("commonPrefix", commonPrefix("kelvari", "kelvin", false));
        show("commonPrefix empty", commonPrefix("", "x", false));
        show("region", region("Grüße, 世界", 1, 8));
        show("region empty", region("abc", 3, 0));
        try {
            region("abc", 2, 5);
        } catch (StringIndexOutOfBoundsException expected) {
            show("region out of range", expected.getClass().getSimpleName());
        }

        boolean[] flags = {true, false, false};
        byte[] bytes = {1, -2, 127};
        char[] chars = {'a', 'ß', '界'};
        short[] shorts = {-1, 300};
        int[] ints = {1, 2, 3, 40000};
        long[] longs = {Long.MIN_VALUE, 7};
        float[] floats = {1.5f, -0.0f, Float.NaN};
        double[] doubles = {Math.PI, 1e300};
        smallArrays(flags, bytes, chars);
        wideArrays(shorts, ints, longs);
        floatingArrays(floats, doubles);
        smallArrays(new boolean[0], new byte[0], new char[0]);
        show("arrays", Arrays.toString(flags) + Arrays.toString(bytes) + Arrays.toString(chars)
                + Arrays.toString(shorts) + Arrays.toString(ints) + Arrays.toString(longs)
                + Arrays.toString(floats) + Arrays.toString(doubles));
        show("commitThenAbort", commitThenAbort(ints) + " " + Arrays.toString(ints));
        show("regionPastEnd", regionPastEnd(ints));
        show("criticalSum", criticalSum(ints, bytes) + " " + Arrays.toString(ints) + Arrays.toString(bytes));
        show("criticalSum empty", criticalSum(new int[0], new byte[0]));
        show("objects", objects(new Object[] {"x", 3, null}));

        JniExercise exercise = new JniExercise(10);
        show("references", references(exercise));
        show("classes of a string", classes("kelvari"));
        show("classes of an exercise", classes(exercise) + " " + counter);
        show("variadic", variadic(exercise, 6));
        for (boolean describe : new boolean[] {false, true}) {
            try {
                exceptions(describe);
            } catch (IllegalArgumentException expected) {
                show("exceptions", expected.getMessage());
            }
        }
        show("monitors", monitors(exercise));
        show("javaVm", javaVm());
        show("directCapacity", directCapacity(ByteBuffer.allocateDirect(48)));
        show("directCapacity of a heap buffer", directCapacity(ByteBuffer.allocate(8)));
        byte[] code;
        try (InputStream in = JniExercise.class.getResourceAsStream("JniExercise$Defined.class")) {
            code = in.readAllBytes();
        }
        ClassLoader own = new ClassLoader(null) {};
        show("define", define("JniExercise$Defined", own, code).getClassLoader() == own);
    }
}
