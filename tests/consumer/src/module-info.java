/** A program that uses the validators the way an application would. */
module org.vornix.kelvari.consumer {
    requires org.vornix.kelvari.validator;
}
