/** Checks one fixed URL and prints whether it is valid. */
public class HelloWorldClient {
    static {
        native0.Loader.registerNativesForClass(0, HelloWorldClient.class);
        native0_special_clinit2();
    }

    public static native void main(String[] args);

    private static native void native0_special_clinit2();
}
